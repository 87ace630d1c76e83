// SPDX-License-Identifier: MIT
#include "print_job.h"

#include <cups/cups.h>

namespace platform {

int SubmitDocument(const QString& destination, const QString& title, const QByteArray& data,
                   const QString& mimeType, int copies) {
    // An empty destination or empty data is refused before any connection is made.
    if (destination.isEmpty() || data.isEmpty())
        return 0;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                1000, nullptr);
    if (!http)
        return 0;
    // A local spooler takes a document in milliseconds; the bound only stops a hung one.
    httpSetTimeout(http, 10.0, nullptr, nullptr);
    const QByteArray dest = destination.toUtf8();
    const QByteArray name = title.toUtf8();
    const QByteArray format = mimeType.toUtf8();
    cups_option_t* options = nullptr;
    int count = 0;
    // With copies of 1 or less no option is sent and the destination's own default applies.
    if (copies > 1)
        count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    int job = cupsCreateJob(http, dest.constData(), name.constData(), count, options);
    if (job > 0) {
        // The final 1 marks this as the job's last document; the upload goes on only while each
        // step answers HTTP_STATUS_CONTINUE.
        bool ok = cupsStartDocument(http, dest.constData(), job, name.constData(),
                                    format.constData(), 1) == HTTP_STATUS_CONTINUE;
        ok = ok && cupsWriteRequestData(http, data.constData(), size_t(data.size())) ==
                       HTTP_STATUS_CONTINUE;
        // The document is finished even after a failed write, and any failure cancels the job so
        // that no partial job is left queued, and 0 is returned.
        const ipp_status_t finished = cupsFinishDocument(http, dest.constData());
        if (!ok || finished > IPP_STATUS_OK_CONFLICTING) {
            cupsCancelJob2(http, dest.constData(), job, 0);
            job = 0;
        }
    }
    cupsFreeOptions(count, options);
    httpClose(http);
    return job > 0 ? job : 0;
}

} // namespace platform

// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Sends a document as it is (a PDF file, say) to a CUPS destination as one job; the
// destination's filters take it from there. Returns the job id, or 0 when it failed.
int SubmitDocument(const QString& destination, const QString& title, const QByteArray& data,
                   const QString& mimeType, int copies = 1);

} // namespace platform

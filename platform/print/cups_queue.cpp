// SPDX-License-Identifier: MIT
#include "cups_queue.h"

#include <cups/cups.h>

#include <array>

namespace platform {

// provenGood tells read() whether a failure on this connection deserves one retry on a fresh
// connection, or means a server that never answered.
struct CupsQueue::Connection {
    http_t* http = nullptr;
    bool provenGood = false; // a request on it has succeeded
};

namespace {

// Gives up on a reply that takes longer than the connection's time-out.
int stopWaiting(http_t*, void*) {
    // Returning 0 tells CUPS to give up once a reply passes the time-out set with httpSetTimeout,
    // so a hung cupsd fails the request instead of blocking.
    return 0;
}

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// Values are taken only when the attribute sits in the expected group; empty strings and the
// placeholder "none" are dropped, so a printer without reasons gives an empty list.
QStringList keywords(ipp_t* response, const char* name, ipp_tag_t group) {
    QStringList result;
    ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_KEYWORD);
    if (!attr || ippGetGroupTag(attr) != group)
        return result;
    for (int i = 0; i < ippGetCount(attr); ++i) {
        const QString word = QString::fromUtf8(ippGetString(attr, i, nullptr));
        if (!word.isEmpty() && word != u"none")
            result.append(word);
    }
    return result;
}

// The destination the user prints to by default, or empty.
QByteArray defaultDestination(http_t* http) {
    // A null name asks for the default destination; the returned copy is freed once its name has
    // been copied out.
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (!dest)
        return {};
    QByteArray name(dest->name);
    cupsFreeDests(1, dest);
    return name;
}

QByteArray printerUri(const QByteArray& name) {
    std::array<char, HTTP_MAX_URI> uri{};
    // For "lumikio-test" this gives a URI on host localhost with path /printers/lumikio-test;
    // HTTP_URI_CODING_ALL percent-encodes what a path may not contain.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), int(uri.size()), "ipp", nullptr, "localhost",
                     0, "/printers/%s", name.constData());
    return QByteArray(uri.data());
}

bool readPrinter(http_t* http, const QByteArray& uri, SpoolSnapshot& out) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    static const char* const wanted[] = {"printer-state", "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  wanted);
    // cupsDoRequest frees the request itself, and Ipp frees the response on every return; statuses
    // above IPP_STATUS_OK_CONFLICTING are errors.
    const Ipp response(cupsDoRequest(http, request, "/"));
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return false;
    if (ipp_attribute_t* state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        out.printerState = PrinterState(ippGetInteger(state, 0));
    out.printerReasons = keywords(response.get(), "printer-state-reasons", IPP_TAG_PRINTER);
    return true;
}

bool readJobs(http_t* http, const QByteArray& uri, int maxJobs, SpoolSnapshot& out) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr,
                 "not-completed");
    // The limit is also sent to the server, but finish() enforces maxJobs again on whatever comes
    // back.
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", maxJobs);
    static const char* const wanted[] = {"job-id", "job-name", "job-state", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr,
                  wanted);
    const Ipp response(cupsDoRequest(http, request, "/"));
    // An empty queue answers "not found" on some servers.
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        return true;
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return false;
    SpoolJob job;
    bool inJob = false;
    // A gathered job is kept only if a job attribute was seen, its id is positive and there is
    // still room below maxJobs; the state is reset either way for the next job.
    auto finish = [&] {
        if (inJob && job.id > 0 && out.jobs.size() < maxJobs)
            out.jobs.append(job);
        job = SpoolJob();
        inJob = false;
    };
    for (ipp_attribute_t* attr = ippFirstAttribute(response.get()); attr;
         attr = ippNextAttribute(response.get())) {
        if (ippGetGroupTag(attr) != IPP_TAG_JOB) {
            finish(); // a separator or another group ends the job's attributes
            continue;
        }
        inJob = true;
        const char* name = ippGetName(attr);
        if (!name)
            continue;
        const QByteArray key(name);
        if (key == "job-id")
            job.id = ippGetInteger(attr, 0);
        else if (key == "job-name")
            job.name = QString::fromUtf8(ippGetString(attr, 0, nullptr));
        else if (key == "job-state")
            job.state = JobState(ippGetInteger(attr, 0));
        else if (key == "job-state-reasons") {
            for (int i = 0; i < ippGetCount(attr); ++i) {
                const QString word = QString::fromUtf8(ippGetString(attr, i, nullptr));
                if (!word.isEmpty() && word != u"none")
                    job.reasons.append(word);
            }
        }
    }
    // The last job has no separator after it, so it is closed here.
    finish();
    return true;
}

} // namespace

CupsQueue::CupsQueue(const QString& server) : m_server(server.toLocal8Bit()) {}

CupsQueue::~CupsQueue() {
    disconnect();
}

bool CupsQueue::connect() {
    if (m_connection)
        return true;
    // After a failure, connecting is skipped for RetryAfterMs: a failure at 0 ms makes a call at
    // 500 ms return false at once, and one at 2000 ms tries again.
    if (m_sinceFailure.isValid() && m_sinceFailure.elapsed() < RetryAfterMs)
        return false;
    // An empty server name falls back to cupsServer(); the connect blocks, but only up to
    // ConnectTimeoutMs.
    http_t* http = httpConnect2(m_server.isEmpty() ? cupsServer() : m_server.constData(), ippPort(),
                                nullptr, AF_UNSPEC, cupsEncryption(), 1, ConnectTimeoutMs, nullptr);
    if (!http) {
        m_sinceFailure.start();
        return false;
    }
    // ReplyTimeoutMs of 250 becomes 0.25 seconds; with stopWaiting, every request on this
    // connection fails rather than waits longer.
    httpSetTimeout(http, ReplyTimeoutMs / 1000.0, &stopWaiting, nullptr);
    m_connection = std::make_unique<Connection>();
    m_connection->http = http;
    return true;
}

void CupsQueue::disconnect() {
    if (m_connection) {
        httpClose(m_connection->http);
        m_connection.reset();
    }
}

SpoolSnapshot CupsQueue::read(int maxJobs) {
    // A kept connection the server has closed since fails once; a fresh one is tried then.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SpoolSnapshot snapshot;
        if (!connect())
            return snapshot;
        http_t* http = m_connection->http;
        const QByteArray name = defaultDestination(http);
        if (name.isEmpty()) {
            // An empty name with a success or not-found status means the spooler answered without
            // a default; any other status is a failure and falls through to the retry decision.
            if (cupsLastError() <= IPP_STATUS_OK_CONFLICTING ||
                cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
                m_connection->provenGood = true;
                snapshot.outcome = SpoolSnapshot::Outcome::NoDefaultPrinter;
                return snapshot;
            }
        } else {
            snapshot.printer = QString::fromUtf8(name);
            const QByteArray uri = printerUri(name);
            // readJobs runs only if readPrinter succeeded; both ask about the same URI built from
            // the default name.
            if (readPrinter(http, uri, snapshot) && readJobs(http, uri, maxJobs, snapshot)) {
                m_connection->provenGood = true;
                snapshot.outcome = SpoolSnapshot::Outcome::Read;
                return snapshot;
            }
        }
        // Only a connection that has worked before earns a second attempt, and the fresh one
        // starts with provenGood false, so there are at most two tries; a first-time failure
        // starts the back-off and returns Unreadable.
        const bool retry = m_connection->provenGood;
        disconnect();
        if (!retry) {
            m_sinceFailure.start();
            return SpoolSnapshot();
        }
    }
    m_sinceFailure.start();
    return SpoolSnapshot();
}

} // namespace platform

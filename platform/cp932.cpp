// SPDX-License-Identifier: MIT
#include "cp932.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace platform {
namespace {

// One converter per direction, guarded because iconv_t carries shift state.
struct Converter {
    iconv_t cd;
    std::mutex lock;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
};

Converter& decoder() {
    static Converter c("UTF-16LE", "CP932");
    return c;
}
Converter& encoder() {
    static Converter c("CP932", "UTF-16LE");
    return c;
}

// Runs iconv over the whole input; on an invalid or incomplete sequence it appends
// `replacement` and skips `skipUnit` input bytes. Returns false if anything was replaced.
bool convert(Converter& conv, const char* in, size_t inLen, QByteArray& out,
             const QByteArray& replacement, size_t skipUnit) {
    std::lock_guard guard(conv.lock);
    if (conv.cd == iconv_t(-1))
        return false;
    iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    bool clean = true;
    out.clear();
    out.reserve(int(inLen * 2 + 8));
    char buffer[4096];
    char* src = const_cast<char*>(in);
    size_t srcLeft = inLen;
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = iconv(conv.cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, int(dst - buffer));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: replace and step over the offending unit.
            clean = false;
            out.append(replacement);
            size_t skip = std::min(skipUnit, srcLeft);
            src += skip;
            srcLeft -= skip;
            iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return clean;
}

} // namespace

QString fromCp932(const QByteArray& bytes) {
    QByteArray utf16;
    static const QByteArray replacement("\xFD\xFF", 2); // U+FFFD little-endian
    convert(decoder(), bytes.constData(), size_t(bytes.size()), utf16, replacement, 1);
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QByteArray toCp932(const QString& text) {
    QByteArray out;
    // Skip whole UTF-16 units; a surrogate pair becomes two "?", which is harmless here.
    convert(encoder(), reinterpret_cast<const char*>(text.utf16()), size_t(text.size()) * 2, out,
            QByteArray("?"), 2);
    return out;
}

bool isValidCp932(const QByteArray& bytes) {
    QByteArray utf16;
    return convert(decoder(), bytes.constData(), size_t(bytes.size()), utf16, QByteArray(), 1);
}

} // namespace platform

// SPDX-License-Identifier: MIT
#include "send_options.h"

#include "platform/cp932.h"
#include "telop_params.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace telop {
namespace {

// Turns the telop-send command line into a SendRequest: a CP932 parameter block that goes first
// and a list of command words that follow it. An argument that does not start with "--" is looked
// up as a command, and every "--" option takes the next argument as its value. Caption options are
// checked with the same ParseInteger, ParseBoolean and CP932 round trip the block needs, then
// turned into labelled lines that are joined by CR and appended after any raw --block contents.
// The first bad argument ends parsing with an error, and -h or --help ends it with Help.
struct ParamOption {
    const char16_t* name;
    Field field;
    enum Kind { Text, Int16, Int32, Bool } kind;
};

// Maps each caption option to the Field whose label starts its line and to the check its value
// must pass; Int16 and Int32 match the widths of the TelopParams members those fields fill.
const ParamOption kParamOptions[] = {
    {u"--font", FontNameField, ParamOption::Text},
    {u"--size", FontSizeField, ParamOption::Int16},
    {u"--bold", FontBoldField, ParamOption::Bool},
    {u"--italic", FontItalicField, ParamOption::Bool},
    {u"--count", DisplayCountField, ParamOption::Int16},
    {u"--speed", DisplaySpeedField, ParamOption::Int16},
    {u"--message", MessageField, ParamOption::Text},
    {u"--fore", ForeColorField, ParamOption::Int32},
    {u"--back", BackColorField, ParamOption::Int32},
};

// Matches short and long names in any letter case, so "Show" and "SHOWTELOP" both give
// "ShowTelop"; an empty result means the name is unknown.
QByteArray commandWord(const QString& name) {
    static const QList<QPair<QString, QByteArray>> words = {
        {u"check"_s, "CheckData"}, {u"checkdata"_s, "CheckData"},
        {u"show"_s, "ShowTelop"},  {u"showtelop"_s, "ShowTelop"},
        {u"queue"_s, "SetQueue"},  {u"setqueue"_s, "SetQueue"},
        {u"now"_s, "Now"},         {u"clear"_s, "Clear"},
    };
    for (const auto& [key, word] : words) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return word;
    }
    return {};
}

// Returns an empty string when the value is acceptable, else the reason printed after the option
// and its value.
QString checkValue(const ParamOption& o, const QString& value) {
    switch (o.kind) {
    case ParamOption::Text:
        // Lines of the block are separated by CR, so a CR inside a value would cut it short and
        // start a new line.
        if (value.contains(u'\r'))
            return u"a carriage return would end the line early"_s;
        // Encoding to CP932 and decoding again gives back the same text only when every character
        // has a CP932 form.
        if (platform::fromCp932(platform::toCp932(value)) != value)
            return u"contains characters that code page 932 cannot carry"_s;
        return {};
    case ParamOption::Int16:
        // The bit width lets hexadecimal be read as a two's complement pattern, so "--size &hFFFF"
        // passes as -1 and is sent exactly as typed.
        return ParseInteger(value, std::numeric_limits<std::int16_t>::min(),
                            std::numeric_limits<std::int16_t>::max(), 16)
                   ? QString()
                   : u"not a number from -32768 to 32767"_s;
    case ParamOption::Int32:
        return ParseInteger(value, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max(), 32)
                   ? QString()
                   : u"not a 32-bit number (decimal or &h hexadecimal)"_s;
    case ParamOption::Bool:
        return ParseBoolean(value) ? QString() : u"not True, False or a number"_s;
    }
    return {};
}

} // namespace

QString SendUsage() {
    return uR"(Usage: telop-send [options] [command ...]
Sends caption parameters to the Telop server, then each command, printing each reply.

Parameters (UTF-8 here, code page 932 on the wire; only those given are sent):
  --font NAME        font face            --size N      size in points
  --bold BOOL        True/False/number    --italic BOOL
  --count N          passes               --speed N     pixels per 50 ms
  --message TEXT     the caption          --fore COLOR  --back COLOR (0x00BBGGRR,
                                                        decimal or &hBBGGRR)
  --block FILE       send FILE as a raw parameter block (bytes unchanged; - for stdin)
  --block-utf8 FILE  same, converted from UTF-8 to code page 932
Connection:
  --host HOST        default 127.0.0.1    --port N      default $LUMIKIO_TELOP_PORT or 660
  --timeout MS       wait for a reply at most MS milliseconds (default 5000)
Commands: check (CheckData), show (ShowTelop), queue (SetQueue), now (Now), clear (Clear)
)"_s;
}

SendArguments ParseSendArguments(const QStringList& args, quint16 defaultPort,
                                 FileReader readFile) {
    SendArguments out;
    out.request.port = defaultPort;
    QStringList lines;
    // Returns a copy of `out` marked Bad, so each error return carries the message along with
    // whatever was parsed so far.
    const auto bad = [&](const QString& why) {
        out.status = SendArguments::Bad;
        out.error = why;
        return out;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Help wins over any argument after it, but an error in an earlier argument has already
        // returned.
        if (a == u"-h"_s || a == u"--help"_s) {
            out.status = SendArguments::Help;
            return out;
        }
        // Any argument without the double dash is taken as a command word, including one such as
        // "-x", which is then rejected as unknown.
        if (!a.startsWith(u"--"_s)) {
            const QByteArray word = commandWord(a);
            if (word.isEmpty())
                return bad(u"unknown command \"%1\" (check, show, queue, now or clear)"_s.arg(a));
            out.request.commands.append(word);
            continue;
        }
        // Every option takes a value, and the next argument is consumed as that value even when it
        // begins with "--", so "--message --font" sends the text "--font".
        if (i + 1 >= args.size())
            return bad(u"%1 needs a value"_s.arg(a));
        const QString value = args[++i];
        if (a == u"--host"_s) {
            out.request.host = value;
        } else if (a == u"--port"_s) {
            bool ok = false;
            const uint port = value.toUInt(&ok);
            // Zero and values above 65535 are refused as well as anything toUInt cannot read.
            if (!ok || port == 0 || port > 65535)
                return bad(u"--port: not a port number: %1"_s.arg(value));
            out.request.port = quint16(port);
        } else if (a == u"--timeout"_s) {
            bool ok = false;
            const int ms = value.toInt(&ok);
            if (!ok || ms <= 0)
                return bad(u"--timeout: not a positive number of milliseconds: %1"_s.arg(value));
            out.request.timeoutMs = ms;
        } else if (a == u"--block"_s || a == u"--block-utf8"_s) {
            QByteArray contents;
            if (!readFile(value, contents))
                return bad(u"%1: cannot read %2"_s.arg(a, value));
            if (a == u"--block-utf8"_s) {
                const QString text = QString::fromUtf8(contents);
                if (platform::fromCp932(platform::toCp932(text)) != text)
                    return bad(
                        u"%1: %2 has characters that code page 932 cannot carry"_s.arg(a, value));
                contents = platform::toCp932(text);
            }
            // Several blocks are concatenated in argument order with nothing added between them; a
            // --block file's bytes go out unchanged.
            out.request.block += contents;
        } else {
            const ParamOption* option = nullptr;
            for (const ParamOption& o : kParamOptions) {
                // Exact, case-sensitive comparison of the whole option name.
                if (a == QStringView(o.name))
                    option = &o;
            }
            if (!option)
                return bad(u"unknown option %1"_s.arg(a));
            const QString why = checkValue(*option, value);
            if (!why.isEmpty())
                return bad(u"%1 %2: %3"_s.arg(a, value, why));
            // Values are kept as typed; a repeated option yields two lines, and ParseTelopData
            // stores them in order, so the later one is the value that holds.
            lines.append(Label(option->field) + value);
        }
    }
    // Parameter lines go after all raw blocks, separated from them by one CR: "--block a.txt
    // --size 20" sends the bytes of a.txt, a CR, then the size line.
    if (!lines.isEmpty()) {
        if (!out.request.block.isEmpty())
            out.request.block += '\r';
        out.request.block += platform::toCp932(lines.join(u'\r'));
    }
    // Host, port or timeout alone are refused; at least a block or a command must result.
    if (out.request.block.isEmpty() && out.request.commands.isEmpty())
        return bad(u"nothing to send: give parameters, a block or a command"_s);
    out.status = SendArguments::Ok;
    return out;
}

} // namespace telop

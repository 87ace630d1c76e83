// SPDX-License-Identifier: MIT
#include "pad_keys.h"

namespace pad {
namespace {
struct OemKey {
    int key;
    char16_t plain;
    char16_t shifted;
};
// The Japanese layout differs from the US one exactly on these keys and the shifted digits.
constexpr OemKey oemKeys[] = {
    {Oem1, u':', u'*'},      {OemPlus, u';', u'+'}, {OemComma, u',', u'<'}, {OemMinus, u'-', u'='},
    {OemPeriod, u'.', u'>'}, {Oem2, u'/', u'?'},    {Oem3, u'@', u'`'},     {Oem4, u'[', u'{'},
    {Oem5, u'\\', u'|'},     {Oem6, u']', u'}'},    {Oem7, u'^', u'~'},     {Oem102, u'\\', u'_'},
    {Multiply, u'*', u'*'},  {Add, u'+', u'+'},     {Subtract, u'-', u'-'}, {Space, u' ', u' '},
};
// Shift + 0 types nothing on this layout.
constexpr char16_t shiftedDigits[] = u"\0!\"#$%&'()";
} // namespace

QString TypedText(const Stroke& stroke) {
    const int k = stroke.key;
    if (k >= 'A' && k <= 'Z')
        return QString(QChar(stroke.shift ? k : k - 'A' + 'a'));
    if (k >= '0' && k <= '9') {
        if (!stroke.shift)
            return QString(QChar(k));
        const char16_t c = shiftedDigits[k - '0'];
        return c ? QString(QChar(c)) : QString();
    }
    for (const OemKey& o : oemKeys)
        if (o.key == k)
            return QString(QChar(stroke.shift ? o.shifted : o.plain));
    return {};
}

QString TypedText(const Strokes& strokes) {
    QString text;
    for (const Stroke& s : strokes)
        text += TypedText(s);
    return text;
}

} // namespace pad

// SPDX-License-Identifier: MIT
#include "platform/ime/kana_kanji_converter.h"

#include <QByteArray>
#include <QDebug>

#include <anthy/anthy.h>

namespace platform::ime {
namespace {

// anthy_init may run once per process; it fails without a readable dictionary or without a
// writable home folder for its lock file.
bool anthyReady() {
    static const bool ready = [] {
        if (anthy_init() != 0) {
            qWarning("Anthy could not start: Convert keeps the kana as typed");
            return false;
        }
        return true;
    }();
    return ready;
}

QString segmentText(anthy_context_t context, int segment, int candidate) {
    char buffer[1024];
    const int length = anthy_get_segment(context, segment, candidate, buffer, sizeof buffer);
    if (length < 0 || length >= int(sizeof buffer))
        return {};
    return QString::fromUtf8(buffer, length);
}

// Anthy's time grows steeply with the reading (seconds for a few thousand kana); no visitor
// converts more than a sentence at once, and the kiosk must never freeze on Convert.
constexpr qsizetype MaxReading = 100;

class AnthyConverter final : public KanaKanjiConverter {
public:
    AnthyConverter() {
        if (!anthyReady())
            return;
        m_context = anthy_create_context();
        if (m_context)
            anthy_context_set_encoding(m_context, ANTHY_UTF8_ENCODING);
    }
    ~AnthyConverter() override {
        if (m_context)
            anthy_release_context(m_context);
    }

    QStringList candidates(const QString& reading) override {
        if (!m_context || reading.isEmpty() || reading.size() > MaxReading)
            return {};
        const QByteArray utf8 = reading.toUtf8();
        if (anthy_set_string(m_context, utf8.constData()) != 0)
            return {};
        anthy_conv_stat stat{};
        if (anthy_get_stat(m_context, &stat) != 0 || stat.nr_segment < 1)
            return {};

        QStringList out;
        auto append = [&out](const QString& s) {
            if (!s.isEmpty() && !out.contains(s))
                out.append(s);
        };
        // First the best reading of Anthy's own phrase split, then the candidates for the
        // reading taken as one phrase, which is what stepping through candidates offers.
        QString best;
        for (int s = 0; s < stat.nr_segment; ++s)
            best += segmentText(m_context, s, 0);
        append(best);

        anthy_segment_stat first{};
        if (stat.nr_segment > 1 && anthy_get_segment_stat(m_context, 0, &first) == 0) {
            anthy_resize_segment(m_context, 0, int(reading.toUcs4().size()) - first.seg_len);
            anthy_get_stat(m_context, &stat);
        }
        if (stat.nr_segment == 1) {
            anthy_segment_stat segment{};
            if (anthy_get_segment_stat(m_context, 0, &segment) == 0) {
                for (int c = 0; c < segment.nr_candidate; ++c)
                    append(segmentText(m_context, 0, c));
            }
        }
        // Nothing is committed: Anthy would learn the visitor's choice for the next visitor.
        anthy_reset_context(m_context);
        return out;
    }

private:
    anthy_context_t m_context = nullptr;
};

} // namespace

std::unique_ptr<KanaKanjiConverter> CreateAnthyConverter() {
    return std::make_unique<AnthyConverter>();
}

} // namespace platform::ime

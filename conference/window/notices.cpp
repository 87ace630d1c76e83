// SPDX-License-Identifier: MIT
#include "notices.h"

namespace conference {

// Every failure except MediaError puts the peer text into its message as given.
QString FailureText(CallSession::Failure failure, const QString& peer) {
    using Failure = CallSession::Failure;
    switch (failure) {
    case Failure::BadAddress:
        return QStringLiteral("アドレス「%1」は正しくありません。数字と小数点で入力してください"
                              "(例: 192.168.10.5)。")
            .arg(peer);
    case Failure::Unreachable:
        return QStringLiteral("%1 に接続できませんでした。相手の会議プログラムが起動していないか、"
                              "アドレスが正しくありません。")
            .arg(peer);
    case Failure::NoAnswer:
        return QStringLiteral("%1 から応答がありませんでした。").arg(peer);
    case Failure::Busy:
        return QStringLiteral("%1 は別の通話中です。").arg(peer);
    case Failure::Declined:
        return QStringLiteral("%1 が通話を拒否しました。").arg(peer);
    case Failure::Incompatible:
        return QStringLiteral("%1 の会議プログラムとは通話できません。").arg(peer);
    case Failure::Lost:
        return QStringLiteral("%1 との接続が切れました。").arg(peer);
    case Failure::MediaError:
        return QStringLiteral("映像または音声を開始できなかったため、通話を終了しました。");
    }
    // This is reached only with a value outside the listed failures, and it gives an empty text.
    return {};
}

// The box is shown before it is returned. The pointer stays valid only until the box is closed,
// since it deletes itself then, which is why ConferenceWindow keeps its prompt in a QPointer.
QMessageBox* ShowNotice(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    auto* box =
        new QMessageBox(icon, QString::fromUtf16(kNoticeCaption), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

} // namespace conference

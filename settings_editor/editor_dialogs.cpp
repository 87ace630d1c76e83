// SPDX-License-Identifier: MIT
#include "settings_editor/editor_dialogs.h"

#include "common/bgr_colour.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace settings_editor {
namespace {

// File names are matched regardless of letter case, but Qt's name filters are not on this
// platform: offer the upper-case spelling of each pattern too, so that "LOGO.BMP" is listed.
QString withUpperCase(const QString& patterns) {
    QStringList all;
    // Patterns come in split on ";" with empty ones skipped, and go out joined by spaces for Qt:
    // "*.bmp;*.jpg" gives "*.bmp *.BMP *.jpg *.JPG", while "*.*" is listed once, since its upper
    // case is the same.
    for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        all << pattern;
        if (pattern.toUpper() != pattern)
            all << pattern.toUpper();
    }
    return all.join(u' ');
}

} // namespace

FileDialogStart fileDialogStart(const QString& currentPath, const QString& filter) {
    FileDialogStart start;
    const QStringList parts = filter.split(u'|');
    // Parts are taken in description and pattern pairs, and an unpaired last part is dropped;
    // "Bitmap|*.bmp" gives "Bitmap (*.bmp *.BMP)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        start.nameFilters << parts[i] + QStringLiteral(" (") + withUpperCase(parts[i + 1]) + u')';

    // For "/a/logo.bmp" the folder is "/a/", the name is "logo.bmp" and the suffix is "bmp"; with
    // no slash, slash is -1, so the folder is empty and the whole path is the name.
    const qsizetype slash = currentPath.lastIndexOf(u'/');
    start.folder = slash >= 0 ? currentPath.left(slash + 1) : QString();
    start.fileName = currentPath.mid(slash + 1);
    // Only a dot in the file's own name gives an extension; one in a folder name does not.
    const qsizetype dot = start.fileName.lastIndexOf(u'.');
    if (dot >= 0)
        start.defaultSuffix = start.fileName.mid(dot + 1);
    return start;
}

QString QtEditorDialogs::pickFile(QWidget* owner, const FileDialogStart& start) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(start.nameFilters);
    // The folder is used only if it exists as a directory; otherwise the dialog keeps its own
    // start folder.
    if (!start.folder.isEmpty() && QFileInfo(start.folder).isDir())
        dialog.setDirectory(start.folder);
    if (!start.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(start.defaultSuffix);
    if (!start.fileName.isEmpty())
        dialog.selectFile(start.fileName);
    // AnyFile lets the operator type a name that does not exist yet; a cancel, or no selection,
    // gives an empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtEditorDialogs::pickFolder(QWidget* owner, const QString& title,
                                    const QString& startFolder) {
    // The dialog falls back to the home folder when the given start is not an existing directory.
    const QString start = QFileInfo(startFolder).isDir() ? startFolder : QDir::homePath();
    return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
}

std::optional<std::int32_t> QtEditorDialogs::pickColour(QWidget* owner, std::int32_t initial,
                                                        const QString& title) {
    // The stored value is in blue-green-red order, so it is converted both to and from QColor;
    // QColorDialog returns an invalid colour when the operator cancels.
    const QColor start = bgr::ToQColor(std::uint32_t(initial));
    const QColor chosen = QColorDialog::getColor(start, owner, title);
    if (!chosen.isValid())
        return std::nullopt;
    return bgr::FromQColor(chosen);
}

void QtEditorDialogs::showFieldError(QWidget* owner, const FieldError& error) {
    // The box is titled with the page name and shows the text from FieldErrorText; exec blocks
    // until the operator presses OK.
    QMessageBox box(QMessageBox::Critical, error.page, FieldErrorText(error), QMessageBox::Ok,
                    owner);
    box.exec();
}

} // namespace settings_editor

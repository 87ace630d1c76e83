// SPDX-License-Identifier: MIT
#include "platform/web/kiosk_context_menu.h"

#include <QAction>
#include <QMenu>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineView>

namespace platform::detail {
namespace {

constexpr QWebEnginePage::WebAction removedActions[] = {
    QWebEnginePage::OpenLinkInNewWindow,
    QWebEnginePage::OpenLinkInNewTab,
    QWebEnginePage::OpenLinkInNewBackgroundTab,
    QWebEnginePage::DownloadLinkToDisk,
    QWebEnginePage::DownloadImageToDisk,
    QWebEnginePage::DownloadMediaToDisk,
    QWebEnginePage::SavePage,
    QWebEnginePage::ViewSource,
    QWebEnginePage::InspectElement,
    QWebEnginePage::ToggleMediaControls,
};

// Separators left at either end or next to each other once entries are gone.
void tidySeparators(QMenu* menu) {
    QAction* previous = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() && (!previous || previous->isSeparator()))
            menu->removeAction(action);
        else
            previous = action;
    }
    const QList<QAction*> left = menu->actions();
    if (!left.isEmpty() && left.last()->isSeparator())
        menu->removeAction(left.last());
}

} // namespace

bool isRemovedFromContextMenu(QWebEnginePage::WebAction action) {
    return std::find(std::begin(removedActions), std::end(removedActions), action) !=
           std::end(removedActions);
}

QMenu* createKioskContextMenu(QWebEngineView* view) {
    QMenu* menu = view->createStandardContextMenu();
    if (!menu)
        return nullptr;
    for (QWebEnginePage::WebAction action : removedActions)
        menu->removeAction(view->pageAction(action));
    // Spelling suggestions replace words with the dictionary's; the profile has the checker
    // off, and a suggestion that appears anyway goes as well.
    if (const QWebEngineContextMenuRequest* request = view->lastContextMenuRequest()) {
        const QStringList suggestions = request->spellCheckerSuggestions();
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && suggestions.contains(action->text()))
                menu->removeAction(action);
        }
    }
    tidySeparators(menu);
    return menu;
}

} // namespace platform::detail

// SPDX-License-Identifier: MIT
#pragma once
#include <QWebEnginePage>

class QMenu;
class QWebEngineView;

namespace platform::detail {

// The engine's context menu for the last right click, without the entries that leave the
// kiosk's control: new windows and tabs, downloads and saving, the page source and the
// developer tools. Editing and copying stay. The caller owns the menu.
QMenu* createKioskContextMenu(QWebEngineView* view);

// The entries taken out.
bool isRemovedFromContextMenu(QWebEnginePage::WebAction action);

} // namespace platform::detail

// SPDX-License-Identifier: MIT
// The page hooks of the kiosk window: what a touch, a click or a hardware key in the kiosk
// does before the page sees it.
#include "kiosk_form.h"

#include "kiosk/window/hooks/page_hook.h"
#include "platform/web/browser_pane.h"

void KioskForm::SwitchPageHooksOn() {
    if (!m_pageHook) {
        PageHook::Actions actions;
        actions.resetIdle = [this] { ResetIdle(); };
        actions.releasePressedControl = [this] { ReleasePressedControl(); };
        actions.pageReleased = [this] {
            m_logNextNavigation = true;
            m_suppressPageSound = false;
        };
        actions.rightClickAllowed = [this] { return m_context.settings().RightClickAllowed != 0; };
        actions.help = [this] {
            // No help page configured: F1 does nothing rather than load an empty address
            // (and leaves the next page's sound alone).
            if (m_context.settings().HelpURL.isEmpty())
                return;
            m_suppressPageSound = true;
            NavigateSpecial(m_context.settings().HelpURL);
        };
        actions.exit = [this] { cmdTermClick(); };
        m_pageHook = new PageHook(m_webBrowser1, *m_keyDelivery, std::move(actions), this);
    }
    m_webBrowser1->setContextMenuAllowed(m_context.settings().RightClickAllowed != 0);
    m_pageHook->setOn(true);
}

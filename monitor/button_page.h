// MFDButtonPage: pages of MFD buttons, each with a label, a key and an action (a
// member function of the MFD class), and the rules that turn a button event or a
// key into a call of an action. VarnexMFD_Buttons: the monitor's one page.
//
// Invariants of a page: labels, held flags, actions and right actions have one
// entry per registered button, index = button; every key in the key actions is
// also in the held keys. Pages only grow, and the current page is 0 unless a page
// set changes it.
//
// Held flags, held keys and right actions are part of the page record as the
// host's button pages have them, but registration sets none of them (held false,
// no right action) and no page set of the monitor changes them: its buttons act
// on a left press and its keys are buffered. MarkHeld, MarkKeyHeld and
// SetRightAction are how a page set would; the tests use them to show what the
// rules below do with them.
#ifndef VARNEX_MFD_BUTTON_PAGE_H
#define VARNEX_MFD_BUTTON_PAGE_H

#include "host_abi.h"
#include "varnex_mfd_screen.h"

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

template <class MFDClass>
class MFDButtonPage {
public:
    using Action = void (MFDClass::*)();

    virtual ~MFDButtonPage() = default;
    // Whether a key not bound on the current page may be looked up on the others.
    virtual bool KeyLookupSpansPages() const = 0;

    // The label of a button on the current page; null when it has none.
    char* ButtonLabel(int bt) {
        Page* p = Current();
        if (p == nullptr || !Has(p->labels, bt)) return nullptr;
        return p->labels[static_cast<std::size_t>(bt)].data();
    }

    // Stores the current page's menu when menu is not null; answers its length.
    int ButtonMenu(const MFDBUTTONMENU** menu) const {
        const Page* p = Current();
        if (p == nullptr) return 0;
        if (menu != nullptr) *menu = p->menu;
        return p->menuSize;
    }

    // True when an action ran. A left press runs the button's action; a held left
    // button only if the button repeats; a right press or hold the right action.
    bool ConsumeButton(MFDClass* mfd, int bt, int event) {
        Page* p = Current();
        if (p == nullptr || !Has(p->actions, bt)) return false;
        std::size_t b = static_cast<std::size_t>(bt);
        if (event & PANEL_MOUSE_LBDOWN) return Run(mfd, p->actions[b]);
        if ((event & PANEL_MOUSE_LBPRESSED) && p->held[b]) return Run(mfd, p->actions[b]);
        if ((event & PANEL_MOUSE_RBDOWN) || ((event & PANEL_MOUSE_RBPRESSED) && p->held[b]))
            return p->rightActions[b] != nullptr && Run(mfd, p->rightActions[b]);
        return false;
    }

    // True when an action ran. A key marked as held is left to the immediate
    // key handling.
    bool ConsumeKeyBuffered(MFDClass* mfd, DWORD key) {
        Page* p = Current();
        if (p == nullptr) return false;
        if (BufferedOn(*p, key)) return RunKeyAction(mfd, key);
        if (!KeyLookupSpansPages()) return false;
        for (std::size_t i = 0; i < pages_.size(); ++i)
            if (i != current_ && BufferedOn(pages_[i], key)) return RunKeyAction(mfd, key);
        return false;
    }

    bool RunKeyAction(MFDClass* mfd, DWORD key) {
        Page* p = Current();
        if (p == nullptr) return false;
        auto it = p->keyActions.find(key);
        if (it != p->keyActions.end()) return Run(mfd, it->second);
        if (!KeyLookupSpansPages()) return false;
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            if (i == current_) continue;
            auto other = pages_[i].keyActions.find(key);
            if (other != pages_[i].keyActions.end()) return Run(mfd, other->second);
        }
        return false;
    }

protected:
    MFDButtonPage() = default;

    // Appends a page; the menu is not copied and must outlive the page set.
    void AddPage(const MFDBUTTONMENU* menu, int menuSize) { pages_.push_back(Page{menu, menuSize, {}, {}, {}, {}, {}, {}}); }

    // Appends a button to the last page added. A later button with the same key
    // takes the key over; both buttons keep their own actions.
    void RegisterFuncPriv(const char* label, DWORD key, Action action) {
        if (pages_.empty()) {
            std::snprintf(VmfdDebugString(), 256, "%s", "MFDButtonPage::RegisterFuncPriv(): No pages registered yet!");
            return;
        }
        Page& p = pages_.back();
        p.labels.emplace_back(label != nullptr ? label : "");
        p.held.push_back(false);
        p.actions.push_back(action);
        p.rightActions.push_back(nullptr);
        p.keyActions[key] = action;
        p.heldKeys[key] = false;
    }

    // The last page's button bt repeats its actions while a mouse button is held
    // down; its right action runs on a right press (and, held, while held). A
    // held key is left to the immediate key handling. No page set of the monitor
    // calls these (see the top of the file). A button or key the last page lacks
    // is passed over.
    void MarkHeld(int bt) {
        if (!pages_.empty() && Has(pages_.back().held, bt)) pages_.back().held[static_cast<std::size_t>(bt)] = true;
    }
    void SetRightAction(int bt, Action action) {
        if (!pages_.empty() && Has(pages_.back().rightActions, bt))
            pages_.back().rightActions[static_cast<std::size_t>(bt)] = action;
    }
    void MarkKeyHeld(DWORD key) {
        if (pages_.empty()) return;
        auto it = pages_.back().heldKeys.find(key);
        if (it != pages_.back().heldKeys.end()) it->second = true;
    }

private:
    struct Page {
        const MFDBUTTONMENU* menu;
        int menuSize;
        std::vector<std::string> labels;
        std::vector<bool> held;              // all false in the monitor (MarkHeld)
        std::vector<Action> actions;
        std::vector<Action> rightActions;    // null: none; all null in the monitor (SetRightAction)
        std::map<DWORD, Action> keyActions;
        std::map<DWORD, bool> heldKeys;      // all false in the monitor (MarkKeyHeld)
    };

    template <typename List>
    static bool Has(const List& list, int bt) {
        return bt >= 0 && static_cast<std::size_t>(bt) < list.size();
    }
    static bool BufferedOn(const Page& p, DWORD key) {
        auto it = p.heldKeys.find(key);
        return it != p.heldKeys.end() && !it->second;
    }
    static bool Run(MFDClass* mfd, Action action) {
        (mfd->*action)();
        return true;
    }
    Page* Current() { return current_ < pages_.size() ? &pages_[current_] : nullptr; }
    const Page* Current() const { return current_ < pages_.size() ? &pages_[current_] : nullptr; }

    std::vector<Page> pages_;
    std::size_t current_ = 0;
};

// The monitor's buttons: one page of five, MOD PRV NXT RST FNT, with the keys
// M P N R F.
class VarnexMFD_Buttons : public MFDButtonPage<VarnexMFD_Screen> {
public:
    VarnexMFD_Buttons();
    bool KeyLookupSpansPages() const override;
};

#endif

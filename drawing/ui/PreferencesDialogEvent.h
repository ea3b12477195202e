#pragma once
// The events of the Preferences dialogs of both drawing programs: OK accepts (the dialog stays open
// while its choices are refused), Cancel changes nothing, the font button chooses the page font and
// any other box clicked brings its partner boxes along. Each program has its own fields and working
// state, and says how they are shown, coupled and taken.

#include "framework/ui/Help.h"
#include "platform/qt/Dialog.h"

template <class State>
struct PreferencesDialogSpec {
    int fontButton;
    int helpTopic;
    void (*init)(pellora::Dialog& dialog, State& state);
    bool (*accept)(pellora::Dialog& dialog, State& state);  // false: the dialog stays open
    void (*chooseFont)(pellora::Dialog& dialog, State& state);
    void (*couple)(pellora::Dialog& dialog, int clicked);
};

template <class State>
long long PreferencesDialogEvent(const PreferencesDialogSpec<State>& spec, pellora::Dialog& dialog,
                                 const pellora::DialogEvent& event, State& state) {
    switch (event.message) {
        case pellora::DialogMessage::Init:
            spec.init(dialog, state);
            return 1;
        case pellora::DialogMessage::Command:
            if (event.id == pellora::IDOK) {
                if (spec.accept(dialog, state)) dialog.end(1);
            } else if (event.id == pellora::IDCANCEL) {
                dialog.end(0);
            } else if (event.id == spec.fontButton && event.notify == pellora::Notify::Clicked) {
                spec.chooseFont(dialog, state);
            } else if (event.notify == pellora::Notify::Clicked) {
                spec.couple(dialog, event.id);
            }
            return 1;
        case pellora::DialogMessage::Help:
            ShowHelpForId(spec.helpTopic);
            return 1;
        default:
            return 0;
    }
}

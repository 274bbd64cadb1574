#pragma once
// The whole organizer in a fresh prefix with C:\ as its data directory, for
// the tests that drive it through its main window. Start() runs start-up;
// TearDown ends it and forgets the cardfile, whether it started or not.

#include "organizer/base/data_directory.h"
#include "organizer/base/settings.h"
#include "organizer/base/shell_state.h"
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/reports/report_state.h"
#include "organizer/shell/ui/main_window.h"
#include "organizer/shell/ui/organizer_app.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "platform/user/keys.h"
#include "platform/user/message_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace qln::testing {

class OrganizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCardfileState();
        ResetReportState();
        WriteSetting("DATA", "C:\\");
    }
    void TearDown() override {
        TearDownOrganizer();
        ResetCardfileState(); // the scratch file goes while its prefix is there
        ResetReportState();
        SetDataDirectory("");
    }
    void Start() { ASSERT_EQ(StartOrganizer("", plat::SwShowNormal), StartOutcome::Running); }
    plat::HWnd Main() { return Shell().MainWindow; }
    void Dispatch(unsigned command, unsigned from = 0) {
        plat::SendMessage(Main(), plat::Msg::Command, plat::MakeWParam(command, from));
    }
    // A function key as the message loop turns it into a command.
    void Press(int f) {
        auto command = plat::FindAccelerator(MainUi().display.accel, plat::KeyF1 + f - 1, 0);
        ASSERT_TRUE(command) << "F" << f;
        Dispatch(*command, plat::FromAccelerator);
    }
    // A card with its body in the scratch file, at its sorted place in the store.
    void AddCard(std::string_view index, std::string_view text) {
        CardStore& store = Cardfile().store;
        store.current = CardHeader{};
        store.current.SetIndexText(index);
        const int slot = AddCardSlot(store);
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(AppendBody(store, store.current, text, ""));
        store.headers[static_cast<std::size_t>(slot)] = store.current;
    }

    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
};

} // namespace qln::testing

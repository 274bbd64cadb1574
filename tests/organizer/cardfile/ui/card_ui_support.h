/*
 * Builds the windows a card test needs and takes them down again. SetUp creates the scratch file
 * first, then the main window with the card edit and the pin as its children, and last attaches
 * the card stack and connects the store to those handles, so a derived fixture has to call it
 * before it adds or shows cards. Tests then work on one shared store: AddCard and Front change it
 * directly, the windows change it as they handle messages, and NoteOf reads back what was stored.
 */
#pragma once
// A plain main window with CardEdit and the pin window over a card store in
// a temporary prefix, for the tests of the card windows and the button bar.

#include "organizer/base/shell_state.h"
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/card_windows.h"
#include "organizer/cardfile/ui/note_window.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "platform/user/dialog.h"
#include "platform/user/message_loop.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"

#include <gtest/gtest.h>

namespace cardui {

inline plat::LResult TestMainProc(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp) {
    return plat::DefWindowProc(w, msg, wp, lp);
}

class CardWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Each derived fixture is a suite of its own and calls this again in the same process, so
        // the flag keeps the window class from being registered twice.
        static bool ready = false;
        if (ready) return;
        plat::InitWindowing();
        plat::WindowClass wc;
        wc.name = "QlnTestMain";
        wc.proc = TestMainProc;
        plat::RegisterClass(wc);
        ready = true;
    }

    void SetUp() override {
        ASSERT_TRUE(qln::CreateScratchFile(store));
        main = plat::CreateWindow("QlnTestMain", "Quillon", plat::WsOverlapped, 0, 0, 800, 520,
                                  nullptr, 0);
        ASSERT_NE(main, nullptr);
        plat::ShowWindow(main, plat::SwShow);
        qln::Shell().MainWindow = main;
        qln::Shell().CurrentView = qln::ViewCardfile;
        cardEdit = plat::CreateWindow(
            "edit", "", plat::WsChild | plat::WsVisible | plat::WsBorder | plat::EsMultiline, 11,
            60, 360, 200, main, qln::kCardEditId);
        ASSERT_TRUE(qln::RegisterPinClass());
        pin = plat::CreateWindow("Pin", "", plat::WsChild | plat::WsVisible, 340, 46, 29, 14, main,
                                 qln::kPinWindowId);
        ASSERT_NE(pin, nullptr);
        qln::DisplayMetrics metrics;
        metrics.lineHeight = 16;
        metrics.averageChar = 8;
        qln::AttachCardStack(main, cardEdit, store, metrics, qln::CardSize{370, 220});
        qln::ConnectCardWindows(store, index, cardEdit, pin);
        plat::SetDialogOpenHook({});
    }

    void TearDown() override {
        plat::SetDialogOpenHook({});
        qln::DisconnectCardWindows();
        // Messages still queued for these windows are handled while the windows exist;
        // DestroyWindow then takes the two children with the main window.
        plat::ProcessPendingMessages();
        plat::DestroyWindow(main);
        qln::DetachCardStack();
        qln::Shell().MainWindow = nullptr;
        qln::Shell().CurrentView = qln::ViewCardfile;
    }

    // A card with its body in the scratch file, at its sorted place.
    int AddCard(std::string_view index, std::string_view text, std::string_view note) {
        return cardtest::AddCard(store, index, text, note);
    }

    // Brings a card to the front as the stack would show it.
    void Front(int card) {
        // The card comes to the front without any stack code, so an unsaved edit of the card shown
        // before is simply replaced. The index is not checked and has to lie within headers.
        store.frontCard = card;
        store.current = store.headers[static_cast<std::size_t>(card)];
        std::string text, note;
        ASSERT_TRUE(qln::ReadBody(store, store.current, text, note));
        plat::SetWindowText(cardEdit, text);
    }

    std::string NoteOf(int card) {
        std::string text, note;
        EXPECT_TRUE(
            qln::ReadBody(store, store.headers[static_cast<std::size_t>(card)], text, note));
        return note;
    }

    // Declared first and so destroyed last: the store is gone before its directory is.
    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
    qln::CardStore store;
    qln::CardIndexList index;
    plat::HWnd main = nullptr;
    plat::HWnd cardEdit = nullptr;
    plat::HWnd pin = nullptr;
};

} // namespace cardui

// The bundled English file gives every key the program reads a text, in
// every state that chooses between keys: nothing falls back to "!".

#include <gtest/gtest.h>

#include <filesystem>

#include "mainwindow/language/language_apply.h"
#include "platform/win/ini_file.h"
#include "tests/mainwindow/language/fake_text_targets.h"

namespace {

TEST(BundledLanguage, EnglishHasATextForEveryKey) {
    const win::IniFile file(std::filesystem::path(PELVO_SOURCE_DIR) / "data" / "defaults" / "english.lng");
    ASSERT_TRUE(file.existed());
    for (const bool alternative : {false, true}) {
        FakeTextTargets targets;
        targets.everything();
        language::LanguageInputs in;
        in.videoPairOrPip = alternative;
        in.tracksToRoutes = alternative;
        in.serviceMode = in.keyboardOrKeypad = alternative;
        in.transferPeerAddress[0] = in.transferPeerAddress[1] = "192.168.10.20";
        in.trackHours = alternative ? 12 : 1;
        in.bearingMetres = in.eblMetres = in.bearingRelative = in.eblRelative = alternative;
        language::LngTextTable texts;
        std::vector<std::string> notices;
        language::LanguageHooks hooks;
        hooks.noticeText = [&](int, const std::string& text, const std::string&) { notices.push_back(text); };
        language::ApplyLanguageFile(file, targets, in, hooks, texts);

        for (const auto& [key, text] : targets.texts())
            EXPECT_TRUE(text.find('!') == std::string::npos || text.size() > 1)
                << std::get<0>(key) << "." << std::get<1>(key) << " kind " << static_cast<int>(std::get<2>(key));
        for (const auto& [key, list] : targets.lists())
            for (const std::string& item : list.items) EXPECT_NE(item, "!") << key.first << "." << key.second;
        for (int n = 1; n <= 42; ++n) {
            if (n != 30) { EXPECT_NE(texts.Get("AuxText", n), "!") << "AuxText " << n; }
        }
        for (const char* key : {"23", "23b"}) EXPECT_NE(texts.Get("BtnHint", key), "!") << key;
        EXPECT_EQ(notices.size(), 11u);
        EXPECT_EQ(targets.FindList("", "F1Text")->items.size(), 42u);
    }
}

}  // namespace

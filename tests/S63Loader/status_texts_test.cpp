#include "S63Loader/status_texts.h"

#include <gtest/gtest.h>

#include <string>

using namespace s63loader;

TEST(StatusTexts, CodesWithoutATextAreUnknown) {
    for (int code : {2, 5, -5, -66, -1000}) EXPECT_STREQ(S63StatusText(code), "Unknown") << code;
    EXPECT_STREQ(S63StatusText(-28), S63StatusText(-46));
    EXPECT_STREQ(S63StatusText(-27), "ENC signature file not found");
    EXPECT_STREQ(S63StatusText(4), "Skipped");
    EXPECT_STREQ(S63StatusText(-65), "Format error loading list of S57 outdated charts.");
}

TEST(StatusTexts, DataServersByCode) {
    EXPECT_EQ(DataServerCount(), 32);
    EXPECT_EQ(FindDataServer("GB"), 1);
    EXPECT_EQ(FindDataServer("gb"), -1);
    EXPECT_EQ(FindDataServer(""), -1);
    EXPECT_EQ(FindDataServer("6N"), 31);
    EXPECT_EQ(DataServerName(32), "");
    EXPECT_EQ(DataServerName(-1), "");
    EXPECT_EQ(DataServerName(24), "Portuguese Hydrographic Office ");
    EXPECT_EQ(DataServerName(10),
              "Direcci\xf3n de Hidrograf\xed"
              "a y Navegaci\xf3n de la Marina");
}

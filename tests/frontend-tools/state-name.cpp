/*
 * Checks which typed names a state may be given. A StateName holds the category prefix and the
 * name being changed, empty when adding; valid() takes the typed text and a callback that tells
 * whether a full name is taken. The callback here looks into a fixed set, so no saved states are
 * needed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <frontend/tools/state-name.hpp>

namespace {

using molv::string;

const std::set<std::string> existing = {"Managed/Boss", "Managed/Start"};
auto exists = [](const string& name) { return existing.count(name.data()) > 0; };

TEST(StateNames, ForbiddenCharactersAndBlanks) {
  StateName adding{"Managed/", ""};
  // "Start" is already in the set, yet adding accepts it: an existing name is refused when
  // renaming.
  for(const char* typed : {"Boss", " Boss fight. \t\r\n", "a-b_c.d", "caf\xc3\xa9", "Start"}) {
    EXPECT_TRUE(adding.valid(typed, exists)) << typed;
  }
  for(const char* typed : {"", "   ", "\t\r\n", "a\\b", "a\"b", "a\tb", "a/b", "a:b", "a*b", "a?b", "a<b", "a>b", "a|b",
                           "/", "|end"}) {
    EXPECT_FALSE(adding.valid(typed, exists)) << typed;
  }
  EXPECT_EQ(std::string(adding.fullName("  Boss ").data()), "Managed/Boss");
  EXPECT_FALSE(adding.renaming());
}

TEST(StateNames, RenamingRefusesAnotherExistingState) {
  StateName renaming{"Managed/", "Boss"};
  EXPECT_TRUE(renaming.renaming());
  EXPECT_FALSE(renaming.valid("Start", exists));
  EXPECT_FALSE(renaming.valid(" Start ", exists));
  // Its own name back is valid; so is a new one.
  EXPECT_TRUE(renaming.valid("Boss", exists));
  EXPECT_TRUE(renaming.valid("Boss 2", exists));
  // The comparison is bytewise: another case is another name.
  EXPECT_TRUE(renaming.valid("start", exists));
  EXPECT_FALSE(renaming.valid("Boss/2", exists));
}

}

#include "app/link_target.h"

#include <gtest/gtest.h>

namespace varlo {
namespace {

TEST(LinkTarget, SchemeAddedOnlyWhereTheShellWouldSeeAFileName) {
    struct Case {
        const char* link;
        const char* opened;
    };
    const Case cases[] = {
        {"fr.wikipedia.org", "http://fr.wikipedia.org"},
        {"www.example.fr/quiz", "http://www.example.fr/quiz"},
        {"https://fr.wikipedia.org", "https://fr.wikipedia.org"},
        {"http://a.fr", "http://a.fr"},
        {"ftp://a.fr/f", "ftp://a.fr/f"},
        {"mailto:jeu@a.fr", "mailto:jeu@a.fr"},
        {"localhost:8080/x", "http://localhost:8080/x"},
        {"  a.fr ", "http://a.fr"},
        {"", ""},
        {"   ", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(linkTarget(c.link), c.opened) << (c.link ? c.link : "(null)");
}

}  // namespace
}  // namespace varlo

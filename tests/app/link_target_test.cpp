#include "app/link_target.h"

#include <gtest/gtest.h>

namespace varlo {
namespace {

TEST(LinkTarget, SchemeAddedOnlyWhereTheShellWouldSeeAFileName) {
    struct Case {
        const char* link;
        const char* opened;
    };
    // A name followed by a colon and digits, as in "a.fr:80" or "localhost:8080/x", is a port
    // rather than a scheme, so it still gains the prefix.
    const Case cases[] = {
        {"fr.wikipedia.org", "http://fr.wikipedia.org"},
        {"www.example.fr/quiz", "http://www.example.fr/quiz"},
        {"https://fr.wikipedia.org", "https://fr.wikipedia.org"},
        {"http://a.fr", "http://a.fr"},
        {"ftp://a.fr/f", "ftp://a.fr/f"},
        {"mailto:jeu@a.fr", "mailto:jeu@a.fr"},
        {"localhost:8080/x", "http://localhost:8080/x"},
        {"a.fr:80", "http://a.fr:80"},
        // Schemes whatever their case, and schemes without "//", go as written.
        {"Mailto:jeu@a.fr", "Mailto:jeu@a.fr"},
        {"MAILTO:jeu@a.fr", "MAILTO:jeu@a.fr"},
        {"HTTPS://A.FR", "HTTPS://A.FR"},
        {"Http://a.fr", "Http://a.fr"},
        {"news:fr.comp.lang", "news:fr.comp.lang"},
        {"tel:+33123456789", "tel:+33123456789"},
        {"tel:0612345678", "tel:0612345678"},
        {"file:///C:/quiz.html", "file:///C:/quiz.html"},
        {"  a.fr ", "http://a.fr"},
        {"", ""},
        {"   ", ""},
        {nullptr, ""},
    };
    // The message names the failing link and prints "(null)" for the null case, so the stream is
    // never handed a null pointer.
    for (const Case& c : cases) EXPECT_EQ(linkTarget(c.link), c.opened) << (c.link ? c.link : "(null)");
}

}  // namespace
}  // namespace varlo

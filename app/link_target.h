#pragma once
// What the header's link label opens.

#include <string>

namespace varlo {

// The address handed to the shell for the quiz's link. Links are at most 24
// characters, so authors often leave the scheme out ("fr.wikipedia.org"); the
// shell would take such a text for a file name, so it gets "http://", and so
// does a host with a port ("localhost:8080/x"). Texts with a scheme of any
// name and case ("https://...", "HTTPS://...", "Mailto:...", "tel:...") go as
// written. An empty or all-space link opens nothing (the shell would open the
// current folder).
std::string linkTarget(const char* linkText);

}  // namespace varlo

// Where the player finds what it loads, in the build tree or in an install (cmake --install):
//   build tree:  <build>/desktop/fizzlet, <build>/Resources, <build>/desktop/java/classes
//   install:     <prefix>/bin/fizzlet, <prefix>/share/fizzlet/Resources, <prefix>/share/fizzlet/java/classes
#pragma once
#include <string>

namespace fizzlet_desktop {

// The content folder (Resources): the build tree's when the program runs there, else the install's.
std::string defaultContentFolder();
// The folder of the desktop host's compiled classes, likewise.
std::string defaultHostClassFolder();

// The name of an entry in a data folder other than its lock (saves, say), empty when there is none
// or the folder does not exist.
std::string firstSavedEntry(const std::string& dataFolder);

}  // namespace fizzlet_desktop

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vantorel {

// The folder that the window's Export writes into: the program's own folder whenever a file
// can be created there, otherwise the user's documents folder, created when it is missing.
// An installed program sits in a system folder such as /usr/bin that its user cannot write,
// and an Export that can only fail there would be no Export at all.
[[nodiscard]] QString exportFolder(const QString& programFolder);

// Whether a file can be created in the folder now. Tried with a temporary file that is
// removed at once, not guessed from mode bits: root, ACLs and read-only mounts make the bits
// say one thing and the file system do another.
[[nodiscard]] bool canCreateFileIn(const QString& folder);

// Where a file dialog opens: the folder used last (empty before the first use), else the
// user's documents folder, else the home folder when there is no documents folder.
[[nodiscard]] QString dialogStartFolder(const QString& lastUsed);

}  // namespace vantorel

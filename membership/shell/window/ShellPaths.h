#pragma once

#include <QString>

// Where the membership client finds the files beside it: its own folder (the update program, the
// message sender, the installed update list) and the local photo folder.

namespace orvela::membership
{

// The folder of the running executable with a trailing "/", unless one was set (tests do).
QString executableFolder();
// An empty text goes back to the executable's real folder.
void setExecutableFolder(const QString &folder);

// The file of that name in the executable's folder, names compared without regard to case (as the
// installed files were on Windows); empty when there is none.
QString findInExecutableFolder(const QString &fileName);

// The documents folder's "OrvelaPhoto", without a trailing "/".
QString photoFolder();

} // namespace orvela::membership

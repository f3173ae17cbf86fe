#pragma once

// The membership client's program block: formats, title, the long-lived forms behind a splash
// window, then the message loop. Answers the program's exit code.
namespace orvela::membership
{
int RunMembershipClient(int argc, char **argv);
}

#pragma once

// The membership client's program block: formats, title, the long-lived forms behind a splash
// window, then the message loop. Answers the program's exit code.
namespace orvela::membership
{
class TMainForm;
class TSplashForm;

int RunMembershipClient(int argc, char **argv);

// Makes the forms kept for the whole run while the splash window shows, its bar walking with
// them: the login dialog, the member view, the family-add form and the About box (the two member
// forms when the program holds them).
void createLongLivedForms(TMainForm &mainForm, TSplashForm &splash);
} // namespace orvela::membership

#pragma once

class QWidget;

namespace orvela::membership
{

// Every record window opens whole on the screen, centred on the window that owns it (on the
// screen's middle while its owner is not shown), each time it is opened; one too large for the
// screen is made to fit. Call once as the window is made; a restore from the task bar keeps the
// place the user gave it.
void placeOverOwnerOnOpen(QWidget &window);

} // namespace orvela::membership

#pragma once

namespace Dravnel::Test
{

/// Turns the mouse wheel where the pointer is, as a user does, through the X server's test
/// extension (wxUIActionSimulator has no wheel): `notches` towards the user (scrolling a page
/// down) when positive, away when negative. False off X11.
bool TurnWheel(int notches);

} // namespace Dravnel::Test

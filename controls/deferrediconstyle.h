// The application's style, with the menu bar's extension arrow taken from it only when the arrow
// is first drawn or measured. The style reads that icon from PNG files by name, and reading it
// would load Qt's image format plugins at start-up for a button a window as wide as the main
// window never shows.
#pragma once

// Wraps the application's style once; calling it again changes nothing.
void useDeferredIconStyle();

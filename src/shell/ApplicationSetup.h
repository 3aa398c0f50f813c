#pragma once

// What the program sets on the running application before its main window is made: the
// screen's resolution for the scaled layout, its name and its icon.
void SetUpApplication();

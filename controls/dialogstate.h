// Where Qt's own dialogs keep their state while the program runs.
//
// Qt's file dialogs remember their history, last folder and column widths in a settings file
// shared by every Qt program of the user (QtProject.conf in the user's configuration folder),
// rewritten under a lock file each time a dialog closes; a lock left behind by a program that
// was killed or runs on another machine made the next dialog wait for it for up to 30 s. This
// program keeps no settings, so that state goes to a folder of this process's own instead, which
// is removed when the program ends, or at the next start when it was killed (HeldTemporaryDir).
// The dialogs still remember the last folder within a run.
#pragma once

// Safe to call more than once; the first call must come before the first dialog is built.
void keepDialogStateInThisProcess();

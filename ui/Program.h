#pragma once

// The flow of one run, from the first window to the end of the event loop.
// Needs the application object (TApplication) to exist.

// Creates the instructions window Form1 (the main window), shows it
// maximised, and then creates the answer sheet Form2, hidden.
void CreateWindows();

// Destroys both windows and clears Form1 and Form2.
void DestroyWindows();

// Catches SIGTERM, SIGHUP and SIGINT from the very start, before any window
// exists; EndOnTerminationSignals later acts on what was caught. Needs no
// application object.
void CatchTerminationSignals();

// Makes every end of the process that does not come through RunProgram (Qt
// itself leaves with exit(1) when the X server dies at log-off) end with
// status 0. Call once, first thing in main.
void EndWithStatusZeroWhateverEndsIt();

// Makes SIGTERM, SIGHUP and SIGINT close the main window, which ends the
// event loop like any other close, so the program exits normally and saves
// nothing. Safe to call more than once. Where the system refuses the means
// to do this, the signals keep their default effect.
void EndOnTerminationSignals();

// Creates the windows, runs the event loop until the main window is closed,
// then destroys the windows. Opens no file.
void RunProgram();

#include "ui/ErrorDisplay.h"
#include "ui/Program.h"

int main(int argc, char** argv) {
    EndWithStatusZeroWhateverEndsIt();
    CatchTerminationSignals();
    TApplication app(argc, argv);
    RunProgram();
    // Every way out of the event loop is a normal end.
    return 0;
}

/*
 * Settles the Qt platform before runGame, because a QApplication reads it once.
 */
#include "platformchoice.h"
#include "startup.h"

int main(int argc, char* argv[])
{
    platformchoice::choosePlatform(argc, argv);
    return runGame(argc, argv);
}

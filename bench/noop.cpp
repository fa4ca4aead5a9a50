// SPDX-License-Identifier: MIT
// The anchor of the command line's start: a program that loads Qt Core as tandrel does, asks it
// for one thing so that the link is kept, and ends.
// Qt
#include <QtGlobal>

int main()
{
    return qVersion() == nullptr ? 1 : 0;
}

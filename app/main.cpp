/*
 * Program entry: passes the arguments on to frmmainRun and returns its result.
 */
#include "app/Frmmain.h"

int main(int argc, char** argv)
{
    return frmmainRun(argc, argv);
}

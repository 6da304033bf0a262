/*
 * Hands the command line to start::Main and returns its exit code.
 */
#include "adjust/app/start.h"

int main(int argc, char** argv)
{
    return start::Main(argc, argv);
}

#include <cstdio>

int main()
{
    std::puts("The adjust utility's window is not built yet.");
    return 0;
}

#include <cstdio>

int main()
{
    std::puts("The programming program's window is not built yet.");
    return 0;
}

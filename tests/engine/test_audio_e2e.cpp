// An empty entry point: the program does nothing and returns zero.
int main(){}

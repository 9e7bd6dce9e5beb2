// The floor a program's start-up is measured against: a program that does
// nothing, built as the program is.
int main(void)
{
    return 0;
}

#include "ProgramBlock.h"

int main(int argc, char **argv)
{
    return orvela::membership::RunMembershipClient(argc, argv);
}

/*
 * Starts the membership client; the record screens, when built in, are registered before it.
 */
#include "ProgramBlock.h"

#ifdef ORVELA_WITH_MEMBER_RECORDS
#include "RecordScreens.h"
#endif

int main(int argc, char **argv)
{
#ifdef ORVELA_WITH_MEMBER_RECORDS
    orvela::membership::registerRecordScreens();
#endif
    return orvela::membership::RunMembershipClient(argc, argv);
}

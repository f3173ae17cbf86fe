// Removed members over real HTTPS: the removal and re-registration sequence the removed-members
// form sends, the list by category, registration rows, rights and church isolation.
#include "ServiceTestSupport.h"

using namespace orvela::service::testing;

namespace
{

// The listed row of a member number, empty when he is not listed.
QString listedRow(const QString &body, int number)
{
    // Compares the number as text within each row and returns the first match, without its
    // enclosing row tags.
    for (const QString &row : rowTexts(body))
        if (tag(row, QStringLiteral("per_num")) == QString::number(number))
            return row;
    return {};
}

// The tests send the same script calls as the forms and check the outcome both in the list and in
// the Person and PersonDel tables. Each test sets up rows under a member number of its own, from
// 900 to 940, so the rows of one do not disturb another.
class RemovedMemberTest : public ServiceSuite<RemovedMemberTest>
{
public:
    static constexpr const char *kDatabase = "service_removed_member";

protected:
    static QString stateOf(int number)
    {
        return scalar(QStringLiteral("SELECT STATE FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = %1")
                          .arg(number))
            .toString();
    }
    // Leaves STATE out of the insert, so the member starts with the column's default, which the
    // rights test expects to be "교인".
    static void addMember(int number, const QString &name, const QString &kyogu)
    {
        // The first arg() fills both places of %1, so 900 also gives the phone number "010-900".
        // The name and district are then filled in one pass, so a percent sign in the name would
        // not be taken for a placeholder.
        exec(
            QStringLiteral("INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, GUYUK, HAND_PHONE, REGISTDAY) VALUES "
                           "('demo_7351', %1, '%2', '%3', '구역', '010-%1', '2020-02-02')")
                .arg(number)
                .arg(name, kyogu));
    }
    Reply send(const QString &script, const QString &query, const QString &token = tokenOf("demo1"))
    {
        return fixture->get(script, query, token);
    }
    // Always asks for the demo church; an empty category lists the removed members of all
    // categories.
    QString list(const QString &category, const QString &token = tokenOf("demo1"))
    {
        return send("SearchPersonDel.php", QStringLiteral("gbcode=%1&churchcode=demo_7351").arg(category), token).body;
    }
};

TEST_F(RemovedMemberTest, RemovalIsListedAndReRegistrationTakesItBack)
{
    addMember(900, "이주자", "1교구");
    // The form's removal: the removal row, the state, the state again.
    const Reply inserted = send("PersonDelInsert.php",
                                "per_num=900&name=이주자&out_reason=캐나다 이주; '끝'&out_date=2026-01-02"
                                "&state=이주&death_date=2026-01-02&churchcode=demo_7351",
                                tokenOf("kyogu1"));
    EXPECT_TRUE(inserted.body.startsWith("OK ")) << inserted.body.toStdString();
    EXPECT_EQ(send("PersonInfoUpdateState.php", "per_num=900&state=이주&churchcode=demo_7351", tokenOf("kyogu1")).body,
              "OK 1");
    // The state was already set by the request before, and the answer must still be "OK 1":
    // repeating the form's step is a success.
    EXPECT_EQ(send("PersonDelUpdate.php", "churchcode=demo_7351&personcode=900&gbcode=이주", tokenOf("kyogu1")).body,
              "OK 1");
    EXPECT_EQ(stateOf(900), "이주");

    for (const QString &category : {QStringLiteral("이주"), QString()}) {
        const QString row = listedRow(list(category), 900);
        ASSERT_FALSE(row.isEmpty()) << category.toStdString();
        // The whole row is compared because the order of the tags and the empty tags for unset
        // fields are part of the answer. It also shows that the reason keeps its semicolon and
        // that its apostrophes come back as "&apos;".
        EXPECT_EQ(row, "<name>이주자</name><kyogu>1교구</kyogu><guyuk>구역</guyuk><home_tel></home_tel>"
                       "<hand_phone>010-900</hand_phone><registday>2020-02-02</registday><birthday></birthday>"
                       "<singub></singub><jikbun></jikbun><per_num>900</per_num><state>이주</state>"
                       "<out_date>2026-01-02</out_date><out_reason>캐나다 이주; &apos;끝&apos;</out_reason>"
                       "<death_date>2026-01-02</death_date>");
    }
    // The category does filter: a member who moved away is not listed among the deceased.
    EXPECT_TRUE(listedRow(list("사망"), 900).isEmpty());

    // Re-registration: state back to "교인", the removal rows go, the list forgets him.
    EXPECT_EQ(send("PersonDelUpdate.php", "churchcode=demo_7351&personcode=900&gbcode=교인", tokenOf("kyogu1")).body,
              "OK 1");
    EXPECT_EQ(send("PersonDelDelete.php", "churchcode=demo_7351&personcode=900", tokenOf("kyogu1")).body, "OK 1");
    // Both steps are needed. The update restores the state, and the delete removes the row that
    // the list is built from.
    EXPECT_EQ(stateOf(900), "교인");
    EXPECT_TRUE(listedRow(list("이주"), 900).isEmpty());
    EXPECT_TRUE(listedRow(list(""), 900).isEmpty());
}

TEST_F(RemovedMemberTest, AMemberIsRemovedOnceUnderANamedCategory)
{
    addMember(940, "두번", "1교구");
    // The %1 takes the category of each case. The church code is left out, and the row is still
    // stored under the church of the session.
    const QString removal = "per_num=940&name=두번&out_reason=이사&out_date=2026-02-02&state=%1&death_date=";
    const struct {
        QString state;
        QString answer;
    } sent[] = {
        {"", "ERROR BAD_VALUE"},         // no category chosen
        {"아무거나", "ERROR BAD_VALUE"}, // not one of the categories
        {"이사", "OK"},
        {"이사", "ERROR DUP"}, // removed already
        {"사망", "ERROR DUP"},
    };
    // The order matters: "이사" is a duplicate only because the case before it succeeded, and "사망"
    // shows that another category does not get around that.
    for (const auto &c : sent)
        EXPECT_TRUE(send("PersonDelInsert.php", removal.arg(c.state)).body.startsWith(c.answer))
            << c.state.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PersonDel WHERE churchcode = 'demo_7351' AND per_num = 940").toInt(), 1);
    // The empty death_date of the request is stored as NULL, not as an empty or zero date.
    EXPECT_TRUE(
        scalar("SELECT death_date IS NULL FROM PersonDel WHERE churchcode = 'demo_7351' AND per_num = 940").toBool());

    // Re-registered, he may be removed again; registration rows never count as a removal.
    EXPECT_EQ(send("PersonDelDelete.php", "personcode=940").body, "OK 1");
    EXPECT_TRUE(
        send("PersonDelInsert.php", "per_num=940&name=두번&out_date=2026-03-03&state=교인").body.startsWith("OK"));
    EXPECT_TRUE(send("PersonDelInsert.php", removal.arg("장기결석")).body.startsWith("OK"));
}

TEST_F(RemovedMemberTest, RegistrationRowsAreKeptButNeverListed)
{
    addMember(910, "새가족", "1교구");
    // The family-add form spells two keys with capitals and sends no reason.
    EXPECT_TRUE(send("PersonDelInsert.php", "per_num=910&name=새가족&Out_reason=&Out_date=2026-03-01&state=교인"
                                            "&death_date=2026-03-01&churchcode=demo_7351")
                    .body.startsWith("OK "));
    // The date arrived under "Out_date", so finding it in the row shows that the capitalised key
    // was read.
    EXPECT_EQ(scalar("SELECT out_date FROM PersonDel WHERE churchcode = 'demo_7351' AND per_num = 910").toString(),
              "2026-03-01");
    EXPECT_TRUE(listedRow(list(""), 910).isEmpty());

    // Adds a removal beside the registration row, so the member now has two rows of different
    // kinds.
    exec("INSERT INTO PersonDel (churchcode, per_num, name, out_date, state) VALUES ('demo_7351', 910, '새가족', "
         "'2026-04-01', '이사')");
    // "OK 1" with two rows present: only the removal is deleted, and the count below finds the
    // registration row still there.
    EXPECT_EQ(send("PersonDelDelete.php", "churchcode=demo_7351&personcode=910").body, "OK 1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PersonDel WHERE churchcode = 'demo_7351' AND per_num = 910").toString(),
              "1");
}

TEST_F(RemovedMemberTest, ListFallsBackToTheRemovalRowsNameWhenTheMemberIsGone)
{
    // No Person row is created for 920, so the list has only the removal row to draw on.
    exec("INSERT INTO PersonDel (churchcode, per_num, name, out_date, state) VALUES ('demo_7351', 920, '떠난이', "
         "'2025-05-05', '사망')");
    const QString row = listedRow(list("사망"), 920);
    EXPECT_EQ(tag(row, "name"), "떠난이");
    // The district exists only in the member's own row, so it comes out empty while the name is
    // still filled.
    EXPECT_EQ(tag(row, "kyogu"), "");
}

TEST_F(RemovedMemberTest, RightsDistrictAndChurchAreChecked)
{
    addMember(930, "이교구", "2교구");
    // Member 930 is in the second district, so kyogu1 is refused on each script that writes.
    // guest3 lacks the rights for both removing and listing, and test1 names a church that is not
    // its own.
    const struct {
        const char *script;
        const char *query;
        QString token;
        int status;
    } refused[] = {
        {"PersonDelInsert.php", "per_num=930&name=x&out_reason=&out_date=&state=이사&death_date=", tokenOf("kyogu1"),
         403},
        {"PersonDelUpdate.php", "personcode=930&gbcode=이사", tokenOf("kyogu1"), 403},
        {"PersonDelDelete.php", "personcode=930", tokenOf("kyogu1"), 403},
        {"PersonDelInsert.php", "per_num=930&name=x&state=이사", tokenOf("guest3"), 403},
        {"SearchPersonDel.php", "gbcode=", tokenOf("guest3"), 403},
        {"PersonDelUpdate.php", "personcode=930&gbcode=이사&churchcode=demo_7351", tokenOf("test1"), 403},
    };
    for (const auto &c : refused)
        EXPECT_EQ(send(c.script, QString::fromUtf8(c.query), c.token).status, c.status) << c.script << " " << c.query;
    // The refusals must come before any write: the state is still the initial one and no removal
    // row exists.
    EXPECT_EQ(stateOf(930), "교인");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PersonDel WHERE churchcode = 'demo_7351' AND per_num = 930").toString(),
              "0");

    // test_0001 sees none of the demo church's removals and cannot reach its members.
    EXPECT_EQ(send("SearchPersonDel.php", "gbcode=", tokenOf("test1")).body,
              "<?xml version='1.0' encoding='euc-kr'?><result></result>");
    // No church code is sent, so this is no mismatch: the number is looked up in test1's own
    // church and not found there.
    EXPECT_EQ(send("PersonDelDelete.php", "personcode=20", tokenOf("test1")).body, "ERROR NOT_FOUND");
    // Member 20 is a removed member of the demo church. Finding him still listed shows that the
    // number was valid there and that the request above left his row alone.
    EXPECT_FALSE(listedRow(list("이사"), 20).isEmpty());
}

} // namespace

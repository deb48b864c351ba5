/*
 * Covers three ways of keeping a secret: a salted password hash, a cipher that gives the same text
 * for the same input, and a seal that differs each time. Both reversible forms must give nothing
 * for a wrong key or a changed text.
 */
#include "platform/core/secrets.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

TEST(Secrets, AHashIsSaltedAndAcceptsOnlyItsPassword)
{
    const QString hash = secrets::hashPassword("口令683");
    EXPECT_NE(hash, secrets::hashPassword("口令683"));
    EXPECT_TRUE(secrets::isPasswordHash(hash));
    EXPECT_TRUE(secrets::verifyPassword("口令683", hash));
    EXPECT_FALSE(secrets::verifyPassword("口令684", hash));
    // Neither the hash itself nor an equal plain text (below) may pass as a password.
    EXPECT_FALSE(secrets::verifyPassword(hash, hash));
    EXPECT_FALSE(secrets::verifyPassword("口令683", hash.chopped(1)));
    EXPECT_FALSE(secrets::verifyPassword("683", "683"));
    EXPECT_TRUE(secrets::verifyPassword("", secrets::hashPassword("")));
}

TEST(Secrets, TheCipherIsDeterministicAndNoticesAWrongKeyOrDamage)
{
    const QString key = "一把@钥匙";
    for (const QString text : {"", "683", "送货单; 'a'=\\"}) {
        const QString sealed = secrets::encipher(text, key).value();
        EXPECT_EQ(secrets::encipher(text, key), sealed);
        EXPECT_EQ(secrets::decipher(sealed, key), text);
        EXPECT_FALSE(secrets::decipher(sealed, "另一把"));

        // Picking B when the text starts with A ensures that the altered text really differs.
        const QString altered = (sealed.startsWith(u'A') ? "B" : "A") + sealed.mid(1);
        for (const QString &damaged : {altered, sealed.chopped(4), "!" + sealed, QString()})
            EXPECT_FALSE(secrets::decipher(damaged, key)) << damaged.toStdString();
    }
}

TEST(Secrets, SealingGivesAFreshTextEachTimeAndNoticesAWrongKeyOrDamage)
{
    const QString key = "一把@钥匙";
    for (const QString &text : {QString(), QString("683"), QString(128, u'密')}) {
        const QString sealed = secrets::seal(text, key).value();
        EXPECT_NE(secrets::seal(text, key), sealed);
        EXPECT_EQ(secrets::unseal(sealed, key), text);
        EXPECT_FALSE(secrets::unseal(sealed, "另一把"));

        // The change is made at index 20, so even a sealed empty text has to be longer than 20
        // characters.
        const QString altered = sealed.left(20) + (sealed[20] == u'A' ? "B" : "A") + sealed.mid(21);
        for (const QString &damaged : {altered, sealed.chopped(4), "!" + sealed, QString()})
            EXPECT_FALSE(secrets::unseal(damaged, key)) << damaged.toStdString();
    }
}

} // namespace

#include "core/motion_provider.h"

#include <standin/com.h>

#include <gtest/gtest.h>

namespace {

class MotionProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        CComObject<CAxivaneUIProvider>::CreateInstance(&object);
        object->QueryInterface(IID_IobProvider, reinterpret_cast<void**>(&provider));
    }
    void TearDown() override { provider->Release(); }

    CComObject<CAxivaneUIProvider>* object = nullptr;
    IobProvider* provider = nullptr;
};

TEST_F(MotionProviderTest, AnswersItsInterfacesInMapOrder) {
    CComQIPtr<IobProvider2> provider2(static_cast<IUnknown*>(provider));
    CComQIPtr<IobpcExpert> expert(static_cast<IUnknown*>(provider));
    CComQIPtr<IobpcExpert2> expert2(static_cast<IUnknown*>(provider));
    CComQIPtr<IobQuestionableProvider> questionable(static_cast<IUnknown*>(provider));
    CComQIPtr<IobObjectDeleter> deleter(static_cast<IUnknown*>(provider));
    ASSERT_TRUE(provider2 && expert && expert2 && questionable && deleter);
    EXPECT_EQ(static_cast<IobProvider*>(provider2.p), provider);
    EXPECT_EQ(static_cast<IobpcExpert*>(expert2.p), expert.p) << "both expert interfaces are one pointer";
    CComPtr<IUnknown> identity;
    expert->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    EXPECT_EQ(identity.p, static_cast<IUnknown*>(provider));
}

TEST_F(MotionProviderTest, ReportsItsIdentity) {
    OBPROVIDERINFO info{};
    ASSERT_EQ(provider->GetProviderInfo(&info), S_OK);
    EXPECT_EQ(info.guidProvider, GuidFromText("{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}"));
}

TEST_F(MotionProviderTest, RequiresTwoTypesWithSeparateTexts) {
    CComQIPtr<IobQuestionableProvider> questionable(static_cast<IUnknown*>(provider));
    GUID* types = nullptr;
    BSTR* texts = nullptr;
    ULONG count = 0;
    ASSERT_EQ(questionable->GetRequirements(&types, &texts, &count), S_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(types[0], GuidFromText("{90986C50-AF09-4792-95C0-16AD567B5BB5}"));
    EXPECT_EQ(types[1], GuidFromText("{F76147E6-83B2-4854-9912-04A0DA03E3A9}"));
    EXPECT_STREQ(texts[0], L"{70FF49DB-58AD-4728-BF1A-D4ABD5C7F8A8}");
    EXPECT_STREQ(texts[1], L"{70FF49DB-58AD-4728-BF1A-D4ABD5C7F8A8}");
    EXPECT_NE(texts[0], texts[1]);
    SysFreeString(texts[0]);
    SysFreeString(texts[1]);
    CoTaskMemFree(types);
    CoTaskMemFree(texts);
}

} // namespace

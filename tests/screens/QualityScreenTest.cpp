// The quality screen: where its boxes lie, how the two behave as a choice of
// one, and which settings package continue hands to the flow.
#include "FlowRecorder.h"
#include "ProgramStrings.h"
#include "QualityScreen.h"
#include "UiTestSupport.h"

#include "Button.h"
#include "CheckBox.h"
#include "HoverGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Solid colour of the background picture; a pixel that still shows it had nothing drawn over it.
constexpr Bgr kBackground{40, 30, 20};
constexpr Bgr kHighlight{0, 220, 255};

class QualityScreenTest : public UiTest {
protected:
    // Writes the two pictures the screen loads. Then writes a strings table that places the low
    // box at x 150 and the high box at x 350, both at y 280. It routes flow requests to recorder
    // so that each test can read them.
    void SetUp() override
    {
        UiTest::SetUp();
        const std::string media = testMediaFolder() + "\\";
        writeFile(media + "back_quality.tga", tgaBytes(550, 440, kBackground));
        writeFile(media + "text_quality_continue.tga", tgaBytes(120, 15, kHighlight));
        loadStrings("INT_QUALITY1_X 150\r\nINT_QUALITY2_X 350\r\nINT_QUALITY_Y 280\r\n");
        setFlow(&recorder);
    }
    void TearDown() override
    {
        // The flow is cleared before the base teardown because recorder is a fixture member and
        // goes away with the fixture.
        setFlow(nullptr);
        UiTest::TearDown();
    }

    // Replaces strings.txt and reloads the table. A failed load stops only this helper, because a
    // gtest fatal assertion returns from the function it sits in, and the calling test goes on.
    void loadStrings(const std::string& content)
    {
        const std::string path = testMediaFolder() + "\\strings.txt";
        writeFile(path, content);
        ASSERT_TRUE(strings().load(path.c_str()));
    }

    FlowRecorder recorder;
};

TEST_F(QualityScreenTest, BoxesTakeTheirPlacesFromTheTableAndStartUnchecked)
{
    QualityScreen quality;
    EXPECT_TRUE(quality.build());
    ASSERT_EQ(5u, quality.children.size());
    EXPECT_EQ(quality.lowQualityBox, quality.children[1].get());
    EXPECT_EQ(quality.highQualityBox, quality.children[2].get());
    EXPECT_EQ(quality.continueButton, quality.children[3].get());
    const Rect low = quality.lowQualityBox->rect, high = quality.highQualityBox->rect;
    EXPECT_EQ((std::vector<int32_t>{150, 280, 20, 20}), (std::vector<int32_t>{low.x, low.y, low.width, low.height}));
    EXPECT_EQ((std::vector<int32_t>{350, 280, 20, 20}), (std::vector<int32_t>{high.x, high.y, high.width, high.height}));
    EXPECT_FALSE(quality.lowQualityBox->checked);
    EXPECT_FALSE(quality.highQualityBox->checked);

    // Checked boxes show the shared picture at their corner.
    mouseAt(quality, 3, 355, 285);
    // Event 3 is a left press that checks the high box. Its check picture covers the box from
    // (350,280) to (369,299), the first and last pixels of 20 by 20, while the unchecked low box
    // still shows background.
    quality.draw();
    EXPECT_EQ(kCheckColour, screen.pixel(350, 280));
    EXPECT_EQ(kCheckColour, screen.pixel(369, 299));
    EXPECT_EQ(kBackground, screen.pixel(150, 280));

    // The continue highlight, centred on its button.
    moveMouse(quality, 250, 345);
    // Black fill, so only what this draw paints can match.
    screen.fill(Bgr{});
    quality.draw();
    // Column 216 is the highlight's left edge and 215 lies just outside it, which pins its centred
    // x position.
    EXPECT_EQ(kHighlight, screen.pixel(216, 342));
    EXPECT_EQ(kBackground, screen.pixel(215, 342));
}

TEST_F(QualityScreenTest, TheBoxesAreAChoiceOfOneThatContinueHandsOn)
{
    // Each press lands at y 290, inside the boxes' rows 280 to 299. low and high give the states
    // expected afterwards, and calls gives what continue should request.
    struct Case {
        const char* name;
        std::vector<int32_t> pressesAtX; // left presses on the boxes' row
        bool low, high;
        std::vector<std::string> calls;
    };
    // Hit areas include the right edge, so low reacts from 150 to 170 and high from 350 to 370.
    // That makes 171 and 349 miss both, and lets 170 clear the low box first pressed at 160.
    const Case cases[] = {
        {"nothing chosen does nothing", {}, false, false, {}},
        {"low", {160}, true, false, {"continueInstall(settingsLow.pak)"}},
        {"high", {360}, false, true, {"continueInstall(settingsHigh.pak)"}},
        {"low then high leaves high", {160, 360}, false, true, {"continueInstall(settingsHigh.pak)"}},
        {"high then low leaves low", {360, 160}, true, false, {"continueInstall(settingsLow.pak)"}},
        {"the checked box clicked again clears it", {160, 170}, false, false, {}},
        {"beside the boxes", {171, 349}, false, false, {}},
        {"inclusive right edges", {170, 370}, false, true, {"continueInstall(settingsHigh.pak)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen for each case keeps checked states from carrying over between cases.
        QualityScreen quality;
        quality.build();
        recorder.calls.clear();
        for (int32_t x : c.pressesAtX) {
            mouseAt(quality, 3, x, 290);
            mouseAt(quality, 4, x, 290); // releases do not toggle
        }
        mouseAt(quality, 5, 160, 290); // nor does the right button
        EXPECT_EQ(c.low, quality.lowQualityBox->checked);
        EXPECT_EQ(c.high, quality.highQualityBox->checked);
        // Only the release at 250,345 triggers continue. It names the package of the checked box,
        // or asks for nothing when neither box is checked.
        mouseAt(quality, 3, 250, 345); // a press on continue does nothing
        mouseAt(quality, 4, 250, 345);
        EXPECT_EQ(c.calls, recorder.calls);
    }
}

TEST_F(QualityScreenTest, WithoutThePositionKeysBothBoxesLieAtTheCorner)
{
    loadStrings("STR_APP_TITLE Ventralis\r\n");
    QualityScreen quality;
    quality.build();
    for (CheckBox* box : {quality.lowQualityBox, quality.highQualityBox}) {
        EXPECT_EQ(0, box->rect.x);
        EXPECT_EQ(0, box->rect.y);
    }
    // One press reaches both: low toggles and clears high, then high toggles
    // and clears low.
    mouseAt(quality, 3, 10, 10);
    EXPECT_FALSE(quality.lowQualityBox->checked);
    EXPECT_TRUE(quality.highQualityBox->checked);
}

} // namespace

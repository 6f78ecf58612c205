#pragma once

#include "DetailedResolutionDialog/DetailedTimingForm.h"

// The timing form as a page of its own: it edits the first detailed timing
// of an EDID document and on OK ("Upload") writes the document to its working
// file in raw binary form and hands that file to the device as the EDID of
// one input. The page stays open after an upload, so OK can send again.
// Whoever opens the page gives it the device EDID index and the working file.
class DetailedEdidWidget : public DetailedTimingForm
{
    Q_OBJECT

public:
    explicit DetailedEdidWidget(QWidget *parent = nullptr);

    void setEdidIndex(int index) { edidIndex = index; }
    int getEdidIndex() const { return edidIndex; }

protected:
    void submit() override;
    // Only OK follows the encodability test: an export of a timing that
    // cannot be encoded keeps the document's previous timings.
    void updateActions(bool encodable) override;

private:
    int edidIndex = 0;
};

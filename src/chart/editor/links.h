#pragma once

#include <vector>

#include "chart/chart_area.h"
#include "chart/host/host_services.h"

// Published items: a name under which the host keeps some of the area's objects as a picture
// that other documents subscribe to. The host side of these calls does nothing in this program;
// the module still tells it everything in the agreed order.

namespace zq {

inline constexpr Error kErrNoSuchLink{5};
inline constexpr Error kErrLinkAlreadyUsed{22};

// The host hears of the item (52, then 59); the area keeps the objects under the name.
Error PublishSelection(ChartArea& area, const LinkRecord& link,
                       const std::vector<DrawObject*>& objects);
// 5 when no item has the name; otherwise it goes, and the host hears 54, 63, then 53.
Error UnpublishItem(ChartArea& area, const LinkRecord& link);
// The objects become the item's: 5 without the item, 22 when one of them already shows it.
Error SetLinkOptions(ChartArea& area, const std::vector<DrawObject*>& objects,
                     const LinkRecord& link);
bool LinkUsedBySelection(const std::vector<DrawObject*>& objects, const LinkRecord& link);
// Cancels a subscription: every object showing the link (in groups too) goes; the groups that
// lost members shrink to the others.
void SubscribeToLink(ChartArea& area, const LinkRecord& link);

}  // namespace zq

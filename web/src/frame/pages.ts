// The pages of the popover and the titles their header shows.

export type PageName = 'quick' | 'builder' | 'favorites' | 'settings' | 'licenses' | 'diagnostics';

export function pageTitle(page: PageName, addingFavorite: boolean): string {
  switch (page) {
    case 'quick':
      return 'Quillmar';
    case 'builder':
      return addingFavorite ? 'New favorite' : 'Custom roll';
    case 'favorites':
      return 'Favorites';
    case 'settings':
      return 'Settings';
    case 'licenses':
      return 'Third-party licenses';
    case 'diagnostics':
      return 'Diagnostics';
  }
}

/** The page a `navigate` event names; the backend sends only these two. */
export function navigationTarget(payload: unknown): PageName | null {
  if (payload === 'settings') return 'settings';
  if (payload === 'diagnostics') return 'diagnostics';
  return null;
}

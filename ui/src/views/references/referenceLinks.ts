import type { IconName } from './lineIcons';
import { MAKER_GITHUB_PROFILE, SUPPORT_EMAIL, makerPage, whatsappChatAddress } from './makerSite';

// The directory of the references page: four groups of links, in display order. Labels and
// descriptions are translation keys.

export interface ReferenceLink {
  labelKey: string;
  descriptionKey: string;
  url: string;
  icon: IconName;
  badge?: string;
}

export interface ReferenceGroup {
  titleKey: string;
  icon: IconName;
  links: readonly ReferenceLink[];
}

const link = (key: string, url: string, icon: IconName, badge?: string): ReferenceLink => ({
  labelKey: key,
  descriptionKey: `${key}Desc`,
  url,
  icon,
  ...(badge === undefined ? {} : { badge }),
});

export const REFERENCE_GROUPS: readonly ReferenceGroup[] = [
  {
    titleKey: 'refResources',
    icon: 'library',
    links: [
      link('refDocs', makerPage('/docs'), 'openBook'),
      link('refBlog', makerPage('/blog'), 'penNib'),
      link('refVariables', makerPage('/docs/variables'), 'puzzle'),
      link('refFaq', makerPage('/faq'), 'questionCircle'),
      link('refPlayground', makerPage('/playground'), 'beaker'),
    ],
  },
  {
    titleKey: 'refProduct',
    icon: 'box',
    links: [
      link('refFeatures', makerPage('/features'), 'bolt'),
      link('refPricing', makerPage('/pricing'), 'gem'),
      link('refChangelog', makerPage('/changelog'), 'clipboardList'),
      link('refDownload', makerPage('/download'), 'download'),
      link('refRoadmap', makerPage('/roadmap'), 'map'),
      link('refAndroidBeta', makerPage('/roadmap#android'), 'smartphone', 'Soon'),
      link('refCompare', makerPage('/compare'), 'compare'),
      link('refPerformance', makerPage('/performance'), 'gauge'),
      link('refIntegrations', makerPage('/integrations'), 'puzzle'),
    ],
  },
  {
    titleKey: 'refCompany',
    icon: 'building',
    links: [
      link('refAbout', makerPage('/about'), 'house'),
      link('refPrivacy', makerPage('/privacy'), 'padlock'),
      link('refTerms', makerPage('/terms'), 'scroll'),
      link('refSecurity', makerPage('/security'), 'shield'),
      link('refLicenses', makerPage('/licenses'), 'document'),
    ],
  },
  {
    titleKey: 'refConnect',
    icon: 'chainLink',
    links: [
      link('refGithub', MAKER_GITHUB_PROFILE, 'gitBranch'),
      link('refEmail', `mailto:${SUPPORT_EMAIL}`, 'envelope'),
      link('refWhatsapp', whatsappChatAddress(), 'speechBubble'),
      link('refContactLink', makerPage('/contact'), 'telephone'),
    ],
  },
];

// The groups with the links the search text finds, each group keeping its order; a group
// without a match is left out. The text is trimmed and compared in lower case with the
// translated label and description only, never with the address.
export function searchReferences(
  groups: readonly ReferenceGroup[],
  searchText: string,
  t: (key: string) => string,
): ReferenceGroup[] {
  const query = searchText.trim().toLowerCase();
  if (query === '') return [...groups];
  const matches = (link: ReferenceLink) =>
    t(link.labelKey).toLowerCase().includes(query) || t(link.descriptionKey).toLowerCase().includes(query);
  return groups
    .map((group) => ({ ...group, links: group.links.filter(matches) }))
    .filter((group) => group.links.length > 0);
}

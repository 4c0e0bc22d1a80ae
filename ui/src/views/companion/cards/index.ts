export { AssistantAnswer } from './AssistantAnswer';
export { splitActionProposal, type Proposal, type SplitAnswer } from './actionProposal';
export type { CardAttachment } from './snippetSave';

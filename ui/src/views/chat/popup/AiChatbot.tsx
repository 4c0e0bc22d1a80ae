// The "ai-chatbot" window's view.
export { default } from './AiChatbotPage';
